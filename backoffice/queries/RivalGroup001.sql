-- The counterparty templates of the caller's company's funds.
select l_serial_id, vc_layer_id, vc_group_ids, vc_entrusts, c_buy_settlement, c_sale_settlement, vc_control_rights,
       vc_remark, c_layer_type, l_company_no
  from trivalgrouptemplate where l_company_no = :l_company_no {conditions} {ordList:fields|order by l_serial_id}
