-- The counterparties of the caller's company, in the columns of the counterparty list.
select l_rival_id, vc_rival_code, vc_name, vc_all_name, vc_market_types, c_rival_type, c_appraise, c_outer_appraise,
       c_inside_appraise, l_bank_id, en_capital, en_total_asset, en_net_asset, vc_address, vc_linkman, vc_phone, vc_fax,
       vc_summary, c_status, l_bankhead_id, vc_bank_account, c_trade_class, vc_shclearing_account, vc_party_code,
       c_chinabond_dvp, c_shclearing_dvp, l_company_no, l_sys_rivalid
  from ttraderival where l_company_no = :l_company_no {conditions} {ordList:fields|order by l_rival_id}
