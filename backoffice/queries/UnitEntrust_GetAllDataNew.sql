-- Every entrust the entrust query window's conditions hold, in the window's order.
select tent.* {@_UnitEntrustNames} from ({@_UnitEntrustRows}) tent
 {ordList:fields| order by tent.l_batch_serial_no desc, tent.l_entrust_serial_no desc}
