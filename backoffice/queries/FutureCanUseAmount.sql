-- Today's opens and closes of a combination's contract per position side ("1" long: opens "V",
-- closes "W"; "2" short: opens "X", closes "Y"), from its deals, for an operator with a right
-- on the combination, its unit or its account.
select case when d.c_entrust_direction in ('V', 'W') then '1' else '2' end c_position_flag,
       coalesce(sum(case when d.c_entrust_direction in ('V', 'X') then d.en_deal_amount else 0 end), 0) l_buy_amount,
       coalesce(sum(case when d.c_entrust_direction in ('W', 'Y') then d.en_deal_amount else 0 end), 0) l_sale_amount
  from trealdeal d
  join tcombi c on c.l_combi_id = d.l_combi_id
  left join tentrusts e on e.l_entrust_serial_no = d.l_entrust_serial_no
 where d.l_combi_id = :l_basecombi_id and d.vc_inter_code = :vc_inter_code and d.c_valid = '1'
   and d.c_entrust_direction in ('V', 'W', 'X', 'Y')
   and d.l_deal_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)
   and (coalesce(length(:vc_stockholder_id), 0) = 0 or coalesce(e.vc_stockholder_id, :vc_stockholder_id) = :vc_stockholder_id)
   and (coalesce(length(:vc_bind_seat), 0) = 0 or coalesce(e.vc_report_seat, :vc_bind_seat) = :vc_bind_seat)
   and exists (select 1 from topfundright r
                where r.l_operator_no = :caller_operator_no and instr(r.vc_rights, '1') > 0
                  and ((r.c_layer = '3' and r.l_combi_id = c.l_combi_id)
                       or (r.c_layer = '2' and r.l_asset_id = c.l_asset_id)
                       or (r.c_layer = '1' and r.l_fund_id = c.l_fund_id)))
 group by 1
 order by 1
